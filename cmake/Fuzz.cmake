# The fuzzing targets of tests/Fuzz/, one for each kind of file from outside: fuzz-<name> for <Name>.cpp.
# They are built by the preset `fuzz` alone; tools/fuzz.sh builds one and runs it over seeds from the game's data.

set(fuzzLibraries
    Archive Orvask
    Lua Scriptory
    Script Scriptory
    Font Objects
    Image Objects
    Model Game
    State Game
    Order Game
    Recording Game
    Save Game
    ScarRecord Game
    Session Game
    Lockstep Game
    Leaving Game
    ShaderScript Objects
    Definition Game
    WebM Game
    Ogg Game
    SoundPatch Game
    Nis Game
    Lobby Game
    LobbyOptions Game
    StyleSheet Game
    KeyBindings Game
    Layout Game
    Cursor Platform
    PlayedInput Game
    Profile Game
    Staging Game
    Discovery Tessarel
    Handshake Tessarel
    Download Game
    Join Game
    Refusal Game
    Locale Localizer
    Ini Orvask
    Persistent Game
    DataFiles Game
    Production Game)

file(GLOB fuzzSources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/Fuzz/*.cpp)
foreach(source IN LISTS fuzzSources)
    get_filename_component(stem ${source} NAME_WE)
    list(FIND fuzzLibraries ${stem} at)
    if(at LESS 0)
        message(FATAL_ERROR "tests/Fuzz/${stem}.cpp: say in cmake/Fuzz.cmake which library it reads with")
    endif()
    math(EXPR at "${at} + 1")
    list(GET fuzzLibraries ${at} library)
    string(TOLOWER ${stem} name)
    add_executable(fuzz-${name} ${source})
    target_link_libraries(fuzz-${name} PRIVATE ${library} TestSupport)
    target_link_options(fuzz-${name} PRIVATE -fsanitize=fuzzer)
    vkr_use_precompiled(fuzz-${name} Testing)
    add_dependencies(fuzz-${name} data)
endforeach()
