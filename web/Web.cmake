# The browser build of the game (included by the top CMakeLists under emcmake; scripts/web drives it).
# The executable becomes spirebound.js + spirebound.wasm + spirebound.data (the packed assets and the font)
# and the page index.html made from web/shell.html. The sounds packed are the desktop build's IMA ADPCM set
# (web-sounds, a quarter of the PCM files' size) in the place of its PCM set.
set(SPIREBOUND_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

# Link flags with a '$' in them reach emcc through a response file, where CMake leaves them alone. SDL's
# audio back-end needs the two library functions named here.
file(WRITE ${CMAKE_BINARY_DIR}/web-link.rsp "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]\n")

set_target_properties(spirebound PROPERTIES SUFFIX ".html")
target_link_options(spirebound PRIVATE
  -sUSE_SDL=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFETCH=1
  -sMINIFY_HTML=0
  -sEXPORTED_FUNCTIONS=[_main,_spirebound_resize]
  -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency,UTF8ToString]
  -lidbfs.js
  "@${CMAKE_BINARY_DIR}/web-link.rsp"
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${SPIREBOUND_DESKTOP_ASSETS}/sprites@/assets/built/sprites"
  "SHELL:--preload-file ${SPIREBOUND_DESKTOP_ASSETS}/web-sounds@/assets/built/sounds"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets/src"
  "SHELL:--exclude-file '*.svg'"
  "SHELL:--exclude-file '*/.stamp'"
  "SHELL:--preload-file ${SPIREBOUND_FONT}@${SPIREBOUND_FONT}")
# FreeType's package file leaves out the zlib it was built with.
find_library(SPIREBOUND_WEB_ZLIB NAMES libz.a z REQUIRED)
target_link_libraries(spirebound PRIVATE ${SPIREBOUND_WEB_ZLIB})
# The packed files are made at link time: a changed asset (a sprite rasterised again, the sounds synthesised
# again, an authored file) packs them again.
file(GLOB_RECURSE SPIREBOUND_WEB_PACKED CONFIGURE_DEPENDS ${SPIREBOUND_DESKTOP_ASSETS}/sprites/*
  ${SPIREBOUND_DESKTOP_ASSETS}/web-sounds/* ${CMAKE_SOURCE_DIR}/assets/*)
list(FILTER SPIREBOUND_WEB_PACKED EXCLUDE REGEX "\\.svg$")
set_property(TARGET spirebound APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/pre.js ${SPIREBOUND_WEB_PACKED})
