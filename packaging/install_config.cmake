# Installs QUORIX.CFG (QUORIX_CFG_FILE, set before this script runs) into
# the configuration folder the program looks in after its own folder:
# <prefix>/etc/quorix, or /etc/quorix for the prefix /usr, the prefix of a
# package.  The prefix is the one of the install run (cmake --install
# --prefix, or the package's), not the one the build was configured with.
string(REGEX REPLACE "/+$" "" prefix "${CMAKE_INSTALL_PREFIX}")
if(prefix STREQUAL "" OR prefix STREQUAL "/usr")
  set(config_dir /etc/quorix)
else()
  set(config_dir "${prefix}/etc/quorix")
endif()
file(INSTALL DESTINATION "${config_dir}" TYPE FILE FILES "${QUORIX_CFG_FILE}")
