# Target `data`: the game's data folder, build/<preset>/data/. It holds data/ and what vkr-assets makes of it.

file(GLOB_RECURSE dataFiles CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} data/*)
set(descriptions ${dataFiles})
list(FILTER descriptions INCLUDE REGEX "^data/kit/|\\.(model|sky|art|cinematic)$")

# These lists change when a file is removed, too.
file(CONFIGURE OUTPUT data-files.txt CONTENT "${dataFiles}\n" @ONLY)
file(CONFIGURE OUTPUT descriptions.txt CONTENT "${descriptions}\n" @ONLY)

add_custom_command(OUTPUT assets.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf assets
    COMMAND vkr-assets ${CMAKE_SOURCE_DIR}/data assets ${CMAKE_SOURCE_DIR}/data/kit
    COMMAND ${CMAKE_COMMAND} -E touch assets.stamp
    DEPENDS vkr-assets Assets ${descriptions} ${CMAKE_BINARY_DIR}/descriptions.txt
    COMMENT "Making the models, backgrounds and textures")

add_custom_command(OUTPUT data.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf data
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data assets data
    COMMAND ${CMAKE_COMMAND} -E touch data.stamp
    DEPENDS ${dataFiles} ${CMAKE_BINARY_DIR}/data-files.txt ${CMAKE_BINARY_DIR}/assets.stamp
    COMMENT "Copying the game data")
add_custom_target(data ALL DEPENDS data.stamp)
