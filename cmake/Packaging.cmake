# Installs the drill like any desktop program (the executable, a menu entry,
# an icon and the software-centre description, all named by DRILL_APP_ID)
# and describes the Debian package that `cpack` builds from that install.

install(TARGETS density-drill RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/${DRILL_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${DRILL_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES data/${DRILL_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page, in English and in Japanese from one source (a line
# tagged "en: " or "ja: " belongs to that language's page, any other line to
# both; the source's own comments are left out), and the Debian changelog
# are installed compressed, as Debian wants them: gzip -9, with no name or
# time stamp in the header, so the same sources give the same bytes.
set(drill_gzipped)
foreach(lang en ja)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${lang}/density-drill.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man/${lang}
    COMMAND sed -n -e [[/^\.\\"/d]] -e [[/^[a-z][a-z]: /!p]] -e "s/^${lang}: //p"
      ${CMAKE_CURRENT_SOURCE_DIR}/data/density-drill.1.in > ${page}
    COMMAND gzip -9n -c ${page} > ${page}.gz
    DEPENDS data/density-drill.1.in
    VERBATIM)
  list(APPEND drill_gzipped ${page}.gz)
endforeach()
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/data/changelog > ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  DEPENDS data/changelog
  VERBATIM)
list(APPEND drill_gzipped ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_target(drill_docs ALL DEPENDS ${drill_gzipped})
# man finds the Japanese page for a Japanese locale (ja_JP.UTF-8), or with
# `man -L ja`.
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/en/density-drill.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/ja/density-drill.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
# The licence in Debian's machine-readable form, and the release notes;
# a package with no version suffix is a native one, whose changelog is
# changelog.gz.
install(FILES data/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/density-drill)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME density-drill)
set(CPACK_PACKAGE_VENDOR "Density drill maintainers")
set(CPACK_PACKAGE_CONTACT "Density drill maintainers <maintainers@densitydrill.invalid>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/densitydrill/density-drill")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "density drill for school science (密度の練習問題)")
set(CPACK_PACKAGE_DESCRIPTION [[
Ten questions on density, in Japanese. Each shows a block built of
one-cubic-centimetre cubes and its weight in gram-weight; the pupil counts
the cubes, divides, and enters the density on an on-screen keypad.
A right answer scores 10 points; a wrong one shows the correct answer.
A teacher can give the whole class the same set of ten questions
(--set N) and print it as a worksheet with its answer key, a PDF file
(--worksheet N -o FILE).]])
set(CPACK_STRIP_FILES ON)
# The package's directories as Debian wants them, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The Qt libraries come from dpkg-shlibdeps; the Japanese texts want a
# Japanese Gothic font, which no linker dependency names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
include(CPack)
