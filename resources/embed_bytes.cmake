# SPDX-License-Identifier: GPL-3.0-or-later
# embed_bytes(path variable): the file's bytes as the initialiser of a C++ array,
# sixteen to a line.
function(embed_bytes path variable)
  file(READ ${path} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  set(${variable} "${bytes}" PARENT_SCOPE)
endfunction()

# write_generated(output text): writes the source only when it changes, so that
# what includes it is not rebuilt for nothing.
function(write_generated output text)
  file(WRITE ${output}.new "${text}")
  file(COPY_FILE ${output}.new ${output} ONLY_IF_DIFFERENT)
  file(REMOVE ${output}.new)
endfunction()
