-- Whom a squadron attacks unbidden, for each of the three stances:
--   0  every enemy that it sees nearby
--   1  whoever attacks it, or a friend nearby
--   2  whoever attacks it
--   3  nobody
AgressiveRetaliation = 0
DefensiveRetaliation = 1
PassiveRetaliation = 3
