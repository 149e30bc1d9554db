# Run by `cmake --install`: writes share/applications/pelto.desktop for the
# prefix being installed to, which is known only then. The entry runs the
# installed viewer in the folder of its pictures (Path=), where it finds
# tile.bmp and chara.png. Expects PELTO_DESKTOP_TEMPLATE.

get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
if(prefix MATCHES "[\n\r\t]")
  message(FATAL_ERROR "pelto.desktop cannot name a prefix holding control characters: ${prefix}")
endif()

# Exec: the program as one quoted argument (a backslash, double quote,
# backquote and dollar escaped by a backslash inside the quotes), "%" doubled
# as field codes require; then, as for every string value, each backslash
# written twice.
set(exec "${prefix}/bin/pelto")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\"" "\\\"" exec "${exec}")
string(REPLACE "`" "\\`" exec "${exec}")
string(REPLACE "$" "\\$" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
set(PELTO_DESKTOP_EXEC "\"${exec}\"")

set(path "${prefix}/share/pelto")
string(REPLACE "\\" "\\\\" PELTO_DESKTOP_PATH "${path}")

set(entry "$ENV{DESTDIR}${prefix}/share/applications/pelto.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${PELTO_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
