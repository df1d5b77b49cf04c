# Writes the service worker with the version of the files it keeps: a digest of them all, so a
# build that changes any of them is a new version. Run as a script:
#   cmake -DSOURCE=sw.js -DOUTPUT=build/sw.js -DFILES="a|b|..." -P page_version.cmake
string(REPLACE "|" ";" files "${FILES}")
set(digests "")
foreach(file ${files})
  file(SHA256 ${file} digest)
  string(APPEND digests "${digest}\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 HEXSPIN_FILES_VERSION)
configure_file(${SOURCE} ${OUTPUT} @ONLY)
