# `cmake --install` (make install PREFIX=...) and `cpack` (make package). The program and its libraries go to
# lib/velkaris2, which the program's own folder finds them in; bin/velkaris2 leads there. The data goes to
# share/velkaris2/data, which the program finds relative to its own folder; the desktop entry and the icon go where a
# desktop looks for them.

set(vkrProgramFolder lib/velkaris2)
# Every shared library of ours, so that one added later is installed too; only the asset builder's is the tools' alone.
get_property(vkrTargets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
set(vkrInstalled)
foreach(target IN LISTS vkrTargets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" AND NOT target STREQUAL "Assets")
        list(APPEND vkrInstalled ${target})
    endif()
endforeach()

if(TARGET Velkaris2)
    list(APPEND vkrInstalled Velkaris2)
    set_target_properties(${vkrInstalled} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${vkrInstalled}
        RUNTIME DESTINATION ${vkrProgramFolder} LIBRARY DESTINATION ${vkrProgramFolder})
    install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
        file(CREATE_LINK ../${vkrProgramFolder}/Velkaris2 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/velkaris2\" SYMBOLIC)")
endif()
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION share/velkaris2/data)
install(FILES dist/velkaris2.desktop DESTINATION share/applications)
install(FILES dist/velkaris2.svg DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velkaris2)
set(CPACK_PACKAGE_VERSION 1.2.65538)
set(CPACK_PACKAGE_CONTACT "Velkaris2 developers <velkaris2@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Real-time strategy game in three-dimensional space")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
