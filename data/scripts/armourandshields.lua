-- How fast a weapon of each shield type drains a shield, for each point of damage that the shield absorbs.
-- Below 0, the shot passes the shield.
WeoponStatic = {
    None = 0,
    Normal = 1,
    Enhanced = 2,
    Bypass = -1,
}
