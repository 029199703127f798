# The libraries and programs, floor by floor from the bottom. A target may use only those above it in this file.

vkr_target(Debug SHARED libs/Debug)
target_include_directories(Debug PUBLIC libs)

vkr_target(Math SHARED libs/Math OPTIMISED PUBLIC Debug PRIVATE PkgConfig::Sleef)

vkr_target(Memory SHARED libs/Memory PUBLIC Debug)

vkr_target(Util SHARED libs/Util PUBLIC Debug Math)

vkr_target(Orvask SHARED libs/Orvask PUBLIC Util PRIVATE PkgConfig::Zip PkgConfig::Zlib PkgConfig::Md)

vkr_target(Scriptory SHARED libs/Scriptory PUBLIC Orvask PkgConfig::Lua)

vkr_target(Localizer SHARED libs/Localizer PUBLIC Orvask)

vkr_target(Platform SHARED libs/Platform PUBLIC Orvask PRIVATE PkgConfig::SDL2 ${CMAKE_DL_LIBS})

vkr_target(Tessarel SHARED libs/Tessarel PUBLIC Orvask PRIVATE PkgConfig::Enet)

# The lobby services' layers.
vkr_target(Quaywell SHARED libs/Quaywell PUBLIC Util)
vkr_target(Tavernet SHARED libs/Tavernet PUBLIC Util)

vkr_target(Lumenor SHARED libs/Lumenor OPTIMISED PUBLIC Platform PRIVATE PkgConfig::Epoxy)

vkr_target(Objects SHARED src/Objects
    PUBLIC Memory Scriptory Localizer Platform
    PRIVATE PkgConfig::Jpeg PkgConfig::Fonts)
target_include_directories(Objects PUBLIC src)

vkr_target(Game SHARED src EXCLUDE "^src/(Objects/|App/Main.cpp)" PUBLIC Objects Tessarel Quaywell Tavernet
    PRIVATE PkgConfig::Zlib PkgConfig::OpenAL PkgConfig::VorbisFile PkgConfig::Vpx PkgConfig::Opus Webm)  # the sound libraries serve src/Sound alone
add_dependencies(Game Lumenor)  # loaded by name

if(EXISTS ${CMAKE_SOURCE_DIR}/src/App/Main.cpp)
    add_executable(Velkaris2 src/App/Main.cpp)
    set_target_properties(Velkaris2 PROPERTIES ENABLE_EXPORTS ON)  # getLibraryID
    target_link_libraries(Velkaris2 PRIVATE Game)
    add_dependencies(Velkaris2 data)
endif()

vkr_target(vkr-match PROGRAM tools/vkr-match PRIVATE Game)
add_dependencies(vkr-match data)

vkr_target(vkr-lua PROGRAM tools/vkr-lua PRIVATE Scriptory)
vkr_target(vkr-script-reference PROGRAM tools/vkr-script-reference PRIVATE Game)

vkr_target(Assets SHARED tools/vkr-assets/Assets OPTIMISED PUBLIC Scriptory Objects
    PRIVATE PkgConfig::VorbisEnc PkgConfig::Vpx PkgConfig::Opus)
target_include_directories(Assets PUBLIC tools/vkr-assets)
vkr_target(vkr-assets PROGRAM tools/vkr-assets EXCLUDE "/Assets/" PRIVATE Assets)
