# One test program for each folder of tests/, named <Folder>Tests.

enable_testing()

# tests/Support has a library for each floor, so that the tests of a low floor do not wait for the game to compile.
vkr_target(TestSupport STATIC tests/Support EXCLUDE "^tests/Support/(Render|Game)/" PCH Testing
    PUBLIC Orvask GTest::gmock)
target_include_directories(TestSupport PUBLIC tests)
if(VKR_LTO)
    # The test framework comes prebuilt as static archives. When the linker optimises across files, its inline copies
    # of the same templates as ours make it fail on programs with matchers in more than one file, depending on the
    # order of the objects. Whatever links the framework is compiled to machine code: the game's libraries that the
    # tests run are still optimised across files.
    target_compile_options(TestSupport PUBLIC -fno-lto)
endif()
vkr_target(RenderTestSupport STATIC tests/Support/Render PCH Testing PUBLIC TestSupport Objects Assets)
add_dependencies(RenderTestSupport Lumenor data)
vkr_target(GameTestSupport STATIC tests/Support/Game PCH Testing PUBLIC RenderTestSupport Game)

file(GLOB testFolders CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/tests tests/*)
list(REMOVE_ITEM testFolders Support Fuzz)  # the fuzzing targets are built on request
foreach(folder IN LISTS testFolders)
    if(folder MATCHES "^(Objects|Lumenor)$")
        set(tested RenderTestSupport)
    elseif(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/libs/${folder})
        set(tested TestSupport ${folder})
    else()
        set(tested GameTestSupport)
    endif()
    vkr_target(${folder}Tests PROGRAM tests/${folder} PCH Testing PRIVATE ${tested} GTest::gtest_main)
    if(TARGET ${folder}Tests)
        add_test(NAME ${folder} COMMAND ${folder}Tests --gtest_brief=1)
        # The tests mix sound into the device that discards it, as they draw into a window that is never shown.
        set_tests_properties(${folder} PROPERTIES TIMEOUT 900 ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp")
    endif()
endforeach()

target_link_libraries(PlatformTests PRIVATE PkgConfig::SDL2)  # they feed the pump with the system's events

add_dependencies(AppTests Velkaris2)  # they also run the program itself
add_dependencies(MainUITests Velkaris2)  # they play a person's input into the program
add_dependencies(NISTests Velkaris2)  # they play a campaign mission with its cinematic
add_dependencies(SimVisTests Velkaris2)  # they record movies and show the view's tools in the program
add_dependencies(MenusTests Velkaris2 vkr-match)  # they play a game through the menus and replay its recording
add_dependencies(GameTests vkr-match Velkaris2)  # they also play a campaign mission in the program
add_dependencies(NetTests vkr-match Velkaris2)  # two of them play one game; others play the screens
set_tests_properties(Net PROPERTIES TIMEOUT 1800)  # games of two and three programs, some over a bad link
add_dependencies(SoundTests vkr-match Velkaris2)  # they replay a recorded fight with and without sound, and listen to the program
add_dependencies(ScriptAPITests vkr-script-reference)  # they read the reference that it writes
add_dependencies(ScriptoryTests vkr-lua)  # they run scripts of a mod through it
target_link_libraries(SimTests PRIVATE PkgConfig::Zlib)  # they unpack saves as any gzip reader would
target_link_libraries(NetTests PRIVATE PkgConfig::Zlib)  # they pack files as a peer would

# The benchmarks of the interface, of the in-game interface's large selections and of battle scars run the program as its tests do (make bench-ui, bench-scars).
find_package(benchmark REQUIRED)
vkr_target(UIBench PROGRAM bench/UI PCH Testing PRIVATE GameTestSupport benchmark::benchmark)
vkr_target(MainUIBench PROGRAM bench/MainUI PCH Testing PRIVATE GameTestSupport benchmark::benchmark)
vkr_target(BattleScarBench PROGRAM bench/BattleScar PCH Testing PRIVATE GameTestSupport benchmark::benchmark)
