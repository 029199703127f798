#The system libraries, each as PkgConfig:: < name>.tools / install - deps.sh installs them.

find_package(PkgConfig REQUIRED) pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
    pkg_check_modules(Epoxy REQUIRED IMPORTED_TARGET epoxy) pkg_check_modules(Lua REQUIRED IMPORTED_TARGET lua5 .1 -
                                                                              c++)
        pkg_check_modules(Sleef REQUIRED IMPORTED_TARGET sleef) pkg_check_modules(Zip REQUIRED IMPORTED_TARGET libzip)
            pkg_check_modules(Zlib REQUIRED IMPORTED_TARGET zlib) pkg_check_modules(Md REQUIRED IMPORTED_TARGET libmd)
                pkg_check_modules(Jpeg REQUIRED IMPORTED_TARGET libjpeg)
                    pkg_check_modules(Enet REQUIRED IMPORTED_TARGET libenet)
                        pkg_check_modules(OpenAL REQUIRED IMPORTED_TARGET openal)
                            pkg_check_modules(VorbisFile REQUIRED IMPORTED_TARGET vorbisfile)
                                pkg_check_modules(VorbisEnc REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
                                    pkg_check_modules(Fonts REQUIRED IMPORTED_TARGET freetype2 fontconfig)
                                        find_package(GTest REQUIRED)
