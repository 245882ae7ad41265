# The IUPAC InChI API library (Debian's libinchi-dev): inchi_api.h and libinchi.so.

find_path(Inchi_INCLUDE_DIR NAMES inchi_api.h)
find_library(Inchi_LIBRARY NAMES inchi)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Inchi REQUIRED_VARS Inchi_INCLUDE_DIR Inchi_LIBRARY)

if(Inchi_FOUND AND NOT TARGET Inchi::Inchi)
  add_library(Inchi::Inchi SHARED IMPORTED)
  set_target_properties(Inchi::Inchi PROPERTIES
    IMPORTED_LOCATION "${Inchi_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${Inchi_INCLUDE_DIR}")
endif()
mark_as_advanced(Inchi_INCLUDE_DIR Inchi_LIBRARY)
