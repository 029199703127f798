# Compiler and linker settings that every target shares.

set(VKR_FLAGS "-O2" CACHE STRING "Optimisation and debugging flags; the presets set them")
set(VKR_SANITIZERS "" CACHE STRING "Value of -fsanitize=, or empty")
option(VKR_LTO "Optimise across files when linking (the release build)" OFF)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

separate_arguments(VKR_CODE_FLAGS UNIX_COMMAND "${VKR_FLAGS}")
list(APPEND VKR_CODE_FLAGS
    -std=c++20 -fPIC -pthread -fno-semantic-interposition -fvisibility-inlines-hidden
    -ffp-contract=off -fno-math-errno -fwrapv)  # every peer must compute the same bits
add_link_options(-fuse-ld=mold -pthread)
if(VKR_LTO)  # no change to a result: the same flags for floating point hold across files
    list(APPEND VKR_CODE_FLAGS -flto=thin)
    add_link_options(-flto=thin -Wl,--thinlto-jobs=3)
endif()
# A library's calls to its own functions go straight to them, not through its table of imported symbols: no program
# of ours puts its own function in place of one of a library's.
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
if(VKR_SANITIZERS)
    list(APPEND VKR_CODE_FLAGS -fsanitize=${VKR_SANITIZERS} -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${VKR_SANITIZERS})
else()
    string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-z,defs")
endif()

# Gives every program of a sanitizer build the leak checker's defaults (cmake/LeakCheckDefaults.cpp says why). Called
# once all targets exist: the defaults must be the program's own, a library's would not be asked.
function(vkr_add_sanitizer_defaults)
    if(NOT VKR_SANITIZERS)
        return()
    endif()
    get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(kind ${target} TYPE)
        if(kind STREQUAL EXECUTABLE)
            target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/LeakCheckDefaults.cpp)
        endif()
    endforeach()
endfunction()
add_compile_options(${VKR_CODE_FLAGS} -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers)
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/= -fmacro-prefix-map=../../=)  # reports name "src/..."

# Paths are made relative and precompiled headers are known by their checksum, so that checkouts share one cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_PCH_EXTSUM=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

# Precompiles cmake/<name>.h. CMake's own support writes the checkout's path into every compile, which defeats the cache.
function(vkr_precompile name)
    set(header ${CMAKE_SOURCE_DIR}/cmake/${name}.h)
    file(READ ${CMAKE_SOURCE_DIR}/cmake/Standard.h standard)
    file(READ ${header} own)
    string(SHA1 sum "${standard}${own}${VKR_CODE_FLAGS}${CMAKE_CXX_COMPILER_VERSION}")
    file(CONFIGURE OUTPUT pch/${name}.pch.sum CONTENT "${sum}\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/pch/${name}.pch
        COMMAND ${CMAKE_CXX_COMPILER} ${VKR_CODE_FLAGS} -fpch-instantiate-templates -x c++-header ${header}
                -MD -MF pch/${name}.d -o pch/${name}.pch
        DEPFILE ${CMAKE_BINARY_DIR}/pch/${name}.d
        DEPENDS ${header}
        VERBATIM)
    add_custom_target(pch${name} DEPENDS ${CMAKE_BINARY_DIR}/pch/${name}.pch)
endfunction()

vkr_precompile(Standard)
vkr_precompile(Testing)
