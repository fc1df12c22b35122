# Every staged capture scene, each a ctest that writes its picture under
# build/capture-scenes and checks it is not blank. The default run has a small
# representative pair (label capture_subset); the whole list, label
# capture_scenes, is registered with -DTEVAK2_CAPTURE_SCENES=ON and run with
# ctest -L capture_scenes.
option(TEVAK2_CAPTURE_SCENES "register every staged capture scene as a ctest" OFF)

set(TEVAK2_SCENES_DIR ${CMAKE_BINARY_DIR}/capture-scenes)
file(MAKE_DIRECTORY ${TEVAK2_SCENES_DIR}/home)

function(tevak2_capture_scene name label)
  set(report "")
  if(DEFINED TEVAK2_SCENE_REPORT_${name})
    set(report "-DREPORT=${TEVAK2_SCENE_REPORT_${name}}")
  endif()
  add_test(NAME capture_scene_${name} COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:tevak2>
    -DCHECK=$<TARGET_FILE:tevak2_picturecheck> -DPICTURE=${TEVAK2_SCENES_DIR}/${name}.png
    "-DSCENE_ARGS=${ARGN}" ${report} -P ${CMAKE_SOURCE_DIR}/cmake/CaptureScene.cmake)
  set_tests_properties(capture_scene_${name} PROPERTIES TIMEOUT 300 LABELS "${label}"
    ENVIRONMENT "HOME=${TEVAK2_SCENES_DIR}/home;SDL_AUDIODRIVER=dummy")
endfunction()

# name, then the scene's options, separated by spaces
set(TEVAK2_SCENES
  "inferno --dim inferno"
  "jorv_pad --dim jorv --struct pad --jorvaddr 0x1F --jorvbias inferno:3,jade"
  "jorv --dim jorv"
  "jorv_legacy --dim jorv --jorvlegacy"
  "second --dim second"
  "second_library --struct library"
  "revavari --dim revavari"
  "revavari_lair --dim revavari --boss"
  "jade --dim jade"
  "jade_oil_field --dim jade --struct oil_field"
  "jade_moon_asteroid --dim jade --struct moon_asteroid"
  "jade_city --dim jade --struct jade_city"
  "weed --dim weed"
  "weed_phone --dim weed --struct retro_phone"
  "weed_stadium --dim weed --struct stadium"
  "weed_limelight --dim weed --struct limelight"
  "noahsark --dim ark --noahsark"
  "fractal --dim fractal"
  "poop --dim poop"
  "poop_homeroom --dim poop --struct homeroom"
  "dungeon --dim dungeon"
  "latte --dim latte"
  "latte_cage --dim latte --struct cage"
  "latte_lift --dim latte --struct lift"
  "latte_overview --dim latte --struct overview"
  "latte_causeway2 --dim latte --struct causeway2"
  "zodazed --dim zodazed"
  "zodazed_arrival --dim zodazed --struct zodazed_arrival"
  "zodazed_school --dim zodazed --struct school"
  "zodazed_school_room3 --dim zodazed --struct school_room3"
  "zodazed_latte_gate --dim zodazed --struct latte_gate"
  "zodazed_falls --dim zodazed --struct falls"
  "crucible_chamber0 --dim crucible --struct chamber0"
  "crucible_chamber3_over --dim crucible --struct chamber3_over"
  "crucible_chamber2_button --dim crucible --struct chamber2_button"
  "crucible_chamber11_pipe --dim crucible --struct chamber11_pipe"
  "crucible_chamber20_timer --dim crucible --struct chamber20_timer --livesim"
  "crucible_chamber23_shield --dim crucible --struct chamber23_shield"
  "crucible_chamber2_route --dim crucible --struct chamber2_route --livesim"
  "zodazed_wildlife --dim zodazed --struct zodazed_wildlife"
  "numeral_laser --dim zodazed --struct numeral_laser"
  "fractal_journey --dim fractal --trip-page 3 --trip-inventory"
  "tutorial_finale --tutorial --struct tutorial_finale"
  "progression_playtest --struct progression_playtest"
  "ragdoll --ragdollgetup"
  "softbody --softbodytest"
  "tetromino --tetrominotest --fuzzy-softbody"
  "debugmob --dim zodazed --struct zodazed_wildlife --debugmob"
  "busfly --busfly"
  "car --car --carcam second"
  "shotgun --shotgun"
  "zorvekcut --zorvekcut"
  "seashell --struct seashell"
  "rudovov --struct rudovov"
  "creek --struct creek"
  "ohio_gate --struct ohio_gate"
  "waterfall --struct waterfall"
  "bridge --struct bridge"
  "tutorial --tutorial --struct tutorial_spawn"
  "streamtest --streamtest"
  "demo_stage --mobs"
  "chatdemo --chatdemo"
  "lube --lube"
  "tevak4 --tevak4"
  "tevak4_socks --tevak4socks"
  "sol --sol"
  "stats --stats"
  "craftingviewer --craftingviewer --craftingsearch iron"
  "toolviewer --toolviewer"
  "achlist --achlist"
  "compassbar --compassbar"
  "quicksearch --quicksearch"
  "jadetut --jadetut 2"
  "dodivuv --dodivuv 3"
  "jadetech --jadetech"
  "wildlife_fish --wildlife fish"
  "wildlife_boymoders --wildlife boymoders"
  "wildlife_village --wildlife village"
  "wintershrine --wildlife wintershrine"
  "chiseldemo --chiseldemo"
  "tntdemo --tntdemo"
  "mob_gallery --mob-gallery 1"
  "neighbor --neighbor"
  "family --family"
  "held_preview --held-preview pcp"
  "wildfire --wildfire"
  "jorvwheel --jorvwheel"
  "modewheel --modewheel"
  "distiller --distiller"
  "refinery --refinery"
  "forge --forge"
  "foundry --foundry"
  "inv_chest --chest"
  "menu_account --menu account"
  "menu_friends_demo --menu friends-demo"
  "whitespace --struct whitespace"
  "aerial --struct at:100,-50"
  "icefloor --struct icefloor"
  "volcano --struct volcano"
  "spring --struct spring"
  "fault --struct fault"
  "cliffs --struct cliffs"
  "biome_forest --struct biome:forest"
  "ravine --struct ravine"
  "ocean --struct ocean"
  "multiblock_guide --struct multiblock_guide"
  "decor --struct decor"
  "hud_air --struct hud-air"
  "machines --struct machines"
  "shapes --struct shapes"
  "birds --struct birds"
  "oriel --dim weed --struct oriel"
  "newcast --struct newcast"
  "dungeon_vista --struct dungeon"
  "firehouse --struct firehouse"
  "bus --bus"
  "toskoride --toskoride"
  "hubui --hubui"
  "menu_pause --menu pause"
  "menu_game_ingame --menu game-ingame"
  "menu_load_delete --menu load-delete"
  "menu_superflat_blocks --menu superflat-blocks"
  "menu_death --menu death"
  "menu_multiplayer_join --menu multiplayer-join"
  "ark_gate_partial --struct ark_gate_partial"
  "ark_gate_open --struct ark_gate_open"
  "inferno_forge --struct inferno_forge"
  "taiga --struct taiga"
  "lake --struct lake"
  "river --struct river"
  "deep_ocean --struct deep_ocean"
  "revavari_wastes --dim revavari --struct wastes"
  "hairdryer --struct hairdryer"
  "lavender --struct lavender"
  "tornado --tornado"
  "portalgun --portalgun"
  "portalgun_peek --portalgun --portalpeek"
  "portal_current --portalgun --portal-current 2"
  "liquidgun --liquidgun 2"
  "fluidstress --fluidstress"
  "biome_blend --biome-blend-preview"
  "zodazed_gate --struct zodazed_gate"
  "revavari_firehouse --dim revavari --struct firehouse"
  "inferno_fortress --dim inferno --struct zodazed_fortress"
  "inferno_ember_grove --dim inferno --struct ember_grove"
  "inferno_soul_dunes --dim inferno --struct soul_dunes"
  "inferno_lumenite_grotto --dim inferno --struct lumenite_grotto"
  "inferno_life --dim inferno --struct inferno_life"
  "second_observatory --dim second --struct observatory"
  "second_crater --dim second --struct crater"
  "poop_dock --dim poop --struct scatling_dock"
  "weed_asteroid --dim weed --struct asteroid"
)
# The line a scene reports once it has found what it frames (a regular expression).
set(TEVAK2_SCENE_REPORT_revavari_firehouse "revav ari firehouse \\([-0-9]+,[-0-9]+,[-0-9]+\\) found=1")
set(TEVAK2_SCENE_REPORT_inferno_fortress "Zodazed fortress \\([-0-9]+,[-0-9]+,[-0-9]+\\), found=1")
set(TEVAK2_SCENE_REPORT_inferno_ember_grove "Inferno biome [^\n]+ at [-0-9]+,[-0-9]+")
set(TEVAK2_SCENE_REPORT_inferno_soul_dunes "Inferno biome [^\n]+ at [-0-9]+,[-0-9]+")
set(TEVAK2_SCENE_REPORT_inferno_lumenite_grotto "Inferno biome [^\n]+ at [-0-9]+,[-0-9]+")
set(TEVAK2_SCENE_REPORT_inferno_life "Inferno biome [^\n]+ at [-0-9]+,[-0-9]+")
set(TEVAK2_SCENE_REPORT_second_observatory "second landmark observatory \\([-0-9]+,[-0-9]+,[-0-9]+\\) kind=[0-9]+ found=1")
set(TEVAK2_SCENE_REPORT_poop_dock "scatling dock framed: terminal=1 target=\\([-0-9]+,[-0-9]+,[-0-9]+\\) has=1")
set(TEVAK2_SCENE_REPORT_second_crater "second landmark crater \\([-0-9]+,[-0-9]+,[-0-9]+\\) kind=[0-9]+ found=1")
set(TEVAK2_DEFAULT_SCENES inferno jorv_pad inferno_fortress poop_dock)

foreach(scene ${TEVAK2_SCENES})
  separate_arguments(parts UNIX_COMMAND "${scene}")
  list(POP_FRONT parts name)
  if(name IN_LIST TEVAK2_DEFAULT_SCENES)
    tevak2_capture_scene(${name} "capture_subset;capture_scenes" ${parts})
  elseif(TEVAK2_CAPTURE_SCENES)
    tevak2_capture_scene(${name} capture_scenes ${parts})
  endif()
endforeach()
