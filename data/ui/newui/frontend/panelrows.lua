-- What the screens that build their panels from rows share.

-- Puts every element of `rows` into `panel`, in order.
function addAll(panel, rows)
    for i = 1, getn(rows) do
        tinsert(panel, rows[i])
    end
end
