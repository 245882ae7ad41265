# Debian's RDKit ships no CMake package: its headers live in the "rdkit" folder of
# the system include directory and its libraries are plain libRDKit<Name>.so files.
# Each library found becomes an imported target RDKit::<Name>.

find_path(RDKit_INCLUDE_DIR NAMES GraphMol/RWMol.h PATH_SUFFIXES rdkit)

set(_rdkit_components
  RDGeneral RDGeometryLib DataStructs GraphMol SmilesParse FileParsers
  Depictor Descriptors CIPLabeler SubstructMatch MolTransforms ChemTransforms MolStandardize
)

set(RDKit_LIBRARIES "")
foreach(_component IN LISTS _rdkit_components)
  find_library(RDKit_${_component}_LIBRARY NAMES RDKit${_component})
  if(RDKit_${_component}_LIBRARY AND NOT TARGET RDKit::${_component})
    add_library(RDKit::${_component} SHARED IMPORTED)
    set_target_properties(RDKit::${_component} PROPERTIES
      IMPORTED_LOCATION "${RDKit_${_component}_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${RDKit_INCLUDE_DIR}")
    list(APPEND RDKit_LIBRARIES RDKit::${_component})
  endif()
endforeach()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(RDKit
  REQUIRED_VARS RDKit_INCLUDE_DIR RDKit_GraphMol_LIBRARY RDKit_SmilesParse_LIBRARY
                RDKit_FileParsers_LIBRARY RDKit_Depictor_LIBRARY
                RDKit_MolStandardize_LIBRARY)
mark_as_advanced(RDKit_INCLUDE_DIR)
