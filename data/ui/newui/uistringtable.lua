-- Texts that the interface fetches by a fixed key. "string" is a text, a localisation identifier ("$" and its number)
-- or a localisation number. A "%s" in a text is filled in by the caller; no other directive is read.
StringTable = {
    {name = "ExitMsg", string = "Leave Velkaris and return to the desktop?"},
    {name = "ProfileDelete", string = "Delete the captain's log of %s? This cannot be undone."},
    {name = "ProfileExists", string = "A captain named %s already keeps a log here."},
    {name = "ApplyUpdate", string = "A new build of the game is ready. Restart now to apply it?"},
    {name = "KeyUpSequence", string = "Press the keys of the new binding, then release them."},
    {name = "KeyInUse", string = "That key already commands %s. Bind it here instead?"},
    {name = "VideoRevert", string = "Keep these display settings? They revert in a few seconds."},
    {name = "ConnectionLost", string = "The link to the fleet's host was lost."},
    {name = "Yes", string = "Yes"},
    {name = "No", string = "No"},
    {name = "Ok", string = "Acknowledge"},
    {name = "Cancel", string = "Stand down"},
}
