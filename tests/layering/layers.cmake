# A small table for the layering test's own check: world/gen/Valley.h builds
# into world with its folder.
set(TEVAK2_LAYERS util world audio game)
set(TEVAK2_LAYER_util_MEMBERS util/**)
set(TEVAK2_LAYER_util_LINKS)
set(TEVAK2_LAYER_world_MEMBERS world/**)
set(TEVAK2_LAYER_world_LINKS util)
set(TEVAK2_LAYER_audio_MEMBERS audio/**)
set(TEVAK2_LAYER_audio_LINKS util)
set(TEVAK2_LAYER_game_MEMBERS game/**)
set(TEVAK2_LAYER_game_LINKS world util)
