# pngdump on a palette image and an RGBA image (header, size, first pixel) and on a broken file
# (exit code 1, the error code printed, nothing written).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

function(expect_pam png width height first_pixel_hex)
  execute_process(COMMAND ${PNGDUMP} ${FIXTURES}/pngsuite/${png} ${OUT}/${png}.pam RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${png}: exit code ${code}")
  endif()
  set(header "P7\nWIDTH ${width}\nHEIGHT ${height}\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n")
  string(LENGTH "${header}" header_size)
  file(READ ${OUT}/${png}.pam content LIMIT ${header_size})
  file(SIZE ${OUT}/${png}.pam size)
  math(EXPR expected_size "${header_size} + ${width} * ${height} * 4")
  if(NOT content STREQUAL header OR NOT size EQUAL expected_size)
    message(FATAL_ERROR "${png}: header or size wrong (${size} bytes)")
  endif()
  file(READ ${OUT}/${png}.pam pixel OFFSET ${header_size} LIMIT 4 HEX)
  if(NOT pixel STREQUAL first_pixel_hex)
    message(FATAL_ERROR "${png}: first pixel ${pixel}, expected ${first_pixel_hex}")
  endif()
endfunction()

# First pixels as ImageMagick reads them: basn3p08 palette entry (1, 0, 0); basn6a08 (255, 0, 8)
# with alpha 0;
# basn0g16 gray 0, with alpha 255 added.
expect_pam(basn3p08.png 32 32 "010000ff")
expect_pam(basn6a08.png 32 32 "ff000800")
expect_pam(basn0g16.png 32 32 "000000ff")

execute_process(COMMAND ${PNGDUMP} ${FIXTURES}/pngsuite/xs1n0g01.png ${OUT}/broken.pam
    RESULT_VARIABLE code OUTPUT_VARIABLE printed)
if(NOT code EQUAL 1 OR NOT printed STREQUAL "8192\n" OR EXISTS ${OUT}/broken.pam)
  message(FATAL_ERROR "broken file: exit code ${code}, printed '${printed}'")
endif()
