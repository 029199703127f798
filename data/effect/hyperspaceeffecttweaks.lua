-- Multiples of a ship's half size.
effectSize = 1.4  -- the window's width and height
effectLead = 1.25 -- how far before the bow it opens
clipSize = 1.25
