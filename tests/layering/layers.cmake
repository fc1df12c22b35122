# A small table for the layering test's own check: world/gen/Valley.h builds
# into world with its folder. The host is headless, yet it uses a sound package
# and links a window through feel, and feel's file includes a GL header; the
# window itself may include its own. The client's rooms stand on floors, and one
# of them reaches a room beside it.
set(TEVAK2_LAYERS util world audio game window feel host client)
set(TEVAK2_CLIENT_PACKAGES PkgConfig::GLFW3 PkgConfig::EPOXY PkgConfig::SDL2)
set(TEVAK2_CLIENT_HEADERS GLFW/ epoxy/ SDL)
set(TEVAK2_LAYER_util_MEMBERS util/**)
set(TEVAK2_LAYER_util_LINKS)
set(TEVAK2_LAYER_world_MEMBERS world/**)
set(TEVAK2_LAYER_world_LINKS util)
set(TEVAK2_LAYER_audio_MEMBERS audio/**)
set(TEVAK2_LAYER_audio_LINKS util)
set(TEVAK2_LAYER_game_MEMBERS game/**)
set(TEVAK2_LAYER_game_LINKS world util)
set(TEVAK2_LAYER_window_MEMBERS window/**)
set(TEVAK2_LAYER_window_LINKS util)
set(TEVAK2_LAYER_window_PACKAGES PkgConfig::GLFW3)
set(TEVAK2_LAYER_window_CLIENT TRUE)
set(TEVAK2_LAYER_feel_MEMBERS feel/**)
set(TEVAK2_LAYER_feel_LINKS world window)
set(TEVAK2_LAYER_host_MEMBERS host/**)
set(TEVAK2_LAYER_host_LINKS game feel)
set(TEVAK2_LAYER_host_PACKAGES PkgConfig::SDL2)
set(TEVAK2_LAYER_host_HEADLESS TRUE)
set(TEVAK2_LAYER_client_MEMBERS client/**)
set(TEVAK2_LAYER_client_LINKS world util)
set(TEVAK2_LAYER_client_ROOMS "facts" "fight trade" "." "loop")
