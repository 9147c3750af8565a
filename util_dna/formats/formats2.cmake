# The read-only formats: EMBL, the SCF and ABIF chromatograms and DMX results.
target_sources(util_dna_formats PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/abifdocument.cpp ${CMAKE_CURRENT_LIST_DIR}/abifdocument.h
    ${CMAKE_CURRENT_LIST_DIR}/embldocument.cpp ${CMAKE_CURRENT_LIST_DIR}/embldocument.h
    ${CMAKE_CURRENT_LIST_DIR}/dmxdocument.cpp ${CMAKE_CURRENT_LIST_DIR}/dmxdocument.h
    ${CMAKE_CURRENT_LIST_DIR}/scfdocument.cpp ${CMAKE_CURRENT_LIST_DIR}/scfdocument.h
)
