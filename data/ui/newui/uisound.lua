-- The interface's sounds by name. Each global table with a "filename" is one sound, named as the table; layouts and
-- scripts name them in their "sound..." keys and in UI_PlaySound.
ui_click = {filename = "sfx/ui/click_soft"}
ui_hover = {filename = "sfx/ui/hover_tick"}
ui_press = {filename = "sfx/ui/press_down"}
ui_release = {filename = "sfx/ui/press_up"}
ui_toggle = {filename = "sfx/ui/toggle_latch"}
ui_screen_open = {filename = "sfx/ui/panel_slide_in"}
ui_screen_close = {filename = "sfx/ui/panel_slide_out"}
ui_list_drop = {filename = "sfx/ui/list_unfold"}
ui_list_fold = {filename = "sfx/ui/list_fold"}
ui_scroll_page = {filename = "sfx/ui/scroll_page"}
ui_accept = {filename = "sfx/ui/confirm_chime"}
ui_cancel = {filename = "sfx/ui/cancel_buzz"}
ui_type = {filename = "sfx/ui/key_tap"}
ui_error = {filename = "sfx/ui/error_low"}
-- Sounds that the game's own interface plays by name.
SFX_ATIToggle = {filename = "sfx/ui/overlay_toggle"}
