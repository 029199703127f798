-- The graphic that stands for each stance: Aggressive, Defensive and Passive. A stance may have none.
icons = {}
