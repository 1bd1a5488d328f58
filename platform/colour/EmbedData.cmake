# Writes a C++ source holding the colorimetric data files as text:
# cmake -DDATA_DIR=... -DOUTPUT=... -P EmbedData.cmake
file(READ "${DATA_DIR}/CMetryFilters.xml" TW_FILTERS)
file(READ "${DATA_DIR}/DensityStandards.xml" TW_STANDARDS)
foreach(text IN ITEMS TW_FILTERS TW_STANDARDS)
  string(FIND "${${text}}" ")TWDATA\"" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "A data file holds the text that ends the embedded string")
  endif()
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from resources/Data by EmbedData.cmake.\n"
  "#include \"platform/colour/ColourDataFile.h\"\n\n"
  "namespace pellucor::cmetry\n{\n"
  "const char* EmbeddedCMetryFilters()\n{\n    return R\"TWDATA(${TW_FILTERS})TWDATA\";\n}\n\n"
  "const char* EmbeddedDensityStandards()\n{\n    return R\"TWDATA(${TW_STANDARDS})TWDATA\";\n}\n"
  "} // namespace pellucor::cmetry\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
