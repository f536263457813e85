# Debian packages of the two programs, one per install component: roulette-mobile (the client,
# its desktop entry and icon) and roulette-studio (the studio and the documents it serves), each
# with a man page made from the program's own --help when it is built. `cpack -G DEB` in a build
# folder writes them (`./dev package`); dpkg-shlibdeps finds the libraries they link.
set(roulette_mobile_summary "live roulette client for players")
string(CONCAT roulette_mobile_description
    "The player's side of a live roulette table: a start screen for free or real\n"
    "play, the betting table and its racetrack, chips, results and history, with\n"
    "the wheel on live video (RTMP). It runs in a window scaled to the screen, or\n"
    "headless with a bet plan.")
set(roulette_studio_summary "operator's side of a live roulette table")
string(CONCAT roulette_studio_description
    "Runs on one machine what a live roulette client talks to: the casino web\n"
    "server and site over HTTPS, the game server, a SQLite wallet that settles the\n"
    "bets, a control API, and the studio camera, which films the table live\n"
    "through an nginx-rtmp server of its own on loopback.")

find_program(ROULETTE_AWK NAMES mawk gawk awk REQUIRED)
find_program(ROULETTE_GZIP gzip REQUIRED)

# The man page of the program `target`, made whenever the program is rebuilt and installed with
# its component.
function(roulette_man_page target component summary see_also)
    set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${target}.1.gz)
    add_custom_command(OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
        COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DNAME=${target} -DSUMMARY=${summary}
            -DSOURCE=roulette\ ${PROJECT_VERSION} -DSEE_ALSO=${see_also} -DAWK=${ROULETTE_AWK}
            -DGZIP=${ROULETTE_GZIP} -DPAGE=${page} -P ${CMAKE_CURRENT_LIST_DIR}/GenerateManPage.cmake
        DEPENDS ${target} ${CMAKE_CURRENT_LIST_DIR}/GenerateManPage.cmake ${CMAKE_CURRENT_LIST_DIR}/HelpToMan.awk
        COMMENT "Man page of ${target} from its --help"
        VERBATIM)
    add_custom_target(${target}-man ALL DEPENDS ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endfunction()

set(roulette_has_studio FALSE)
if(TARGET roulette-studio)
    set(roulette_has_studio TRUE)
endif()

if(roulette_has_studio)
    roulette_man_page(roulette-mobile mobile "${roulette_mobile_summary}" "roulette-studio(1)")
    roulette_man_page(roulette-studio studio "${roulette_studio_summary}" "roulette-mobile(1), nginx(8)")
else()
    roulette_man_page(roulette-mobile mobile "${roulette_mobile_summary}" "")
endif()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/roulette-mobile.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    COMPONENT mobile)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/roulette-mobile.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT mobile)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME roulette)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Roulette maintainers <maintainers@users.noreply.c-seed-281b62bb.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL mobile)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# What dpkg-shlibdeps cannot see: the typeface every text is drawn in (Liberation Sans), and
# the studio's SQLite driver (a Qt plugin) and the nginx it starts for its camera.
set(CPACK_DEBIAN_MOBILE_PACKAGE_NAME roulette-mobile)
set(CPACK_DEBIAN_MOBILE_PACKAGE_DEPENDS fonts-liberation2)
# The offline voice that speaks results; without it the client plays on without speaking.
set(CPACK_DEBIAN_MOBILE_PACKAGE_RECOMMENDS qt6-speech-flite-plugin)
set(CPACK_DEBIAN_MOBILE_DESCRIPTION "${roulette_mobile_summary}\n${roulette_mobile_description}")
if(roulette_has_studio)
    list(APPEND CPACK_COMPONENTS_ALL studio)
    set(CPACK_DEBIAN_STUDIO_PACKAGE_NAME roulette-studio)
    set(CPACK_DEBIAN_STUDIO_PACKAGE_DEPENDS "libqt6sql6-sqlite, nginx, libnginx-mod-rtmp, libnginx-mod-stream, fonts-liberation2")
    set(CPACK_DEBIAN_STUDIO_DESCRIPTION "${roulette_studio_summary}\n${roulette_studio_description}")
    # The nginx package starts a service of its own with its default site on port 80; the studio
    # starts its nginx itself, so its postinst turns that service off where nobody configured it.
    set(CPACK_DEBIAN_STUDIO_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/studio/postinst)
    set(CPACK_DEBIAN_STUDIO_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()
include(CPack)
