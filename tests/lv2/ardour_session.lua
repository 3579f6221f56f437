-- SPDX-License-Identifier: GPL-3.0-or-later
-- ardour7-lua ardour_session.lua DIR NAME create|reopen
-- create: a session on the Dummy backend with one MIDI track whose instrument
-- is Zendrik's LV2 build, its state loaded from the preset "Check"; saved.
-- reopen: the session opened again and saved as the snapshot "again".
local dir, name, step = arg[1], arg[2], arg[3]
assert(AudioEngine:set_backend("None (Dummy)", "", ""), "cannot select the Dummy backend")

local function find_zendrik()
  local info = ARDOUR.LuaAPI.new_plugin_info("urn:orvanek:zendrik", ARDOUR.PluginType.LV2)
  assert(not info:isnil(), "Ardour does not know urn:orvanek:zendrik")
  return info
end

if step == "create" then
  assert(create_session(dir, name, 48000), "create_session failed")
  find_zendrik()
  -- The instrument goes in after the track has its ports: a track made with
  -- it registers them twice when the machine is busy ("Port already exists").
  local tracks = Session:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
                                        ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), true, ARDOUR.PluginInfo(), nil,
                                        nil, 1, "Beats", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal,
                                        false)
  local track = nil
  for t in tracks:iter() do track = t end
  assert(track, "no MIDI track")
  local instrument = ARDOUR.LuaAPI.new_plugin(Session, "urn:orvanek:zendrik", ARDOUR.PluginType.LV2, "")
  assert(not instrument:isnil(), "no instance of Zendrik")
  assert(track:add_processor_by_index(instrument, 0, nil, true) == 0, "the instrument does not go onto the track")
  local plugin = instrument:to_insert():plugin(0)
  local preset = plugin:preset_by_label("Check")
  assert(preset, "the preset Check is not found")
  assert(plugin:load_preset(preset), "the preset Check does not load")
else
  -- Ardour's plug-in manager scans only when asked and only with a session
  -- open: open once so that it learns of the bundle, then open for real.
  assert(load_session(dir, name), "load_session failed")
  find_zendrik()
  Session:close()
  assert(load_session(dir, name), "load_session failed")
end
ARDOUR.LuaAPI.wait_for_process_callback(4, 5000)
Session:save_state(step == "create" and "" or "again", false, false, false, false, false)
Session:close()
print("ZENDRIK: " .. step .. " saved")
