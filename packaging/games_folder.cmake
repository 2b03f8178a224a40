# Run by CPack between staging the install and packing it: Debian keeps the programs of games in
# /usr/games (on every player's search path), so the package moves it there from /usr/bin.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/quintor" "${usr}/games/quintor")
file(GLOB left "${usr}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${usr}/bin")
endif()
# The launcher names the program where it now lies.
set(entry_file "${usr}/share/applications/org.quintor.Quintor.desktop")
file(READ "${entry_file}" entry)
string(REPLACE "Exec=${CPACK_PACKAGING_INSTALL_PREFIX}/bin/quintor " "Exec=${CPACK_PACKAGING_INSTALL_PREFIX}/games/quintor "
  entry "${entry}")
file(WRITE "${entry_file}" "${entry}")
