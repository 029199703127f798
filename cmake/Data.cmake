# Target `data`: the game's data folder, build/<preset>/data/.

file(GLOB_RECURSE dataFiles CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} data/*)
file(CONFIGURE OUTPUT data-files.txt CONTENT "${dataFiles}\n" @ONLY)  # changes when a file is removed, too

add_custom_command(OUTPUT data.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf data
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data data
    COMMAND ${CMAKE_COMMAND} -E touch data.stamp
    DEPENDS ${dataFiles} ${CMAKE_BINARY_DIR}/data-files.txt
    COMMENT "Copying the game data")
add_custom_target(data ALL DEPENDS data.stamp)
