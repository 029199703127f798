-- The graphic that stands for each command, by its name: Idle, Move, Attack, Dock and so on. A command may have none.
icons = {}
