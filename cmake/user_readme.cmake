# The README as installed: the checkout's README.md without what only the checkout has (how to
# build, test and install from it, the developers' pages). Each such part lies between a line
# "<!-- checkout -->" and a line "<!-- /checkout -->", which GitHub and other Markdown viewers
# do not show. Run by the build:
#
#   cmake -DREADME=README.md -DOUT=build/doc/README.md -P cmake/user_readme.cmake

cmake_policy(VERSION 3.20)
set(start "<!-- checkout -->\n")
set(end "<!-- /checkout -->\n")
file(READ "${README}" text)
set(page "")
while(TRUE)
  string(FIND "${text}" "${start}" from)
  if(from EQUAL -1)
    break()
  endif()
  string(SUBSTRING "${text}" 0 ${from} before)
  string(APPEND page "${before}")
  string(LENGTH "${start}" length)
  math(EXPR from "${from} + ${length}")
  string(SUBSTRING "${text}" ${from} -1 text)
  string(FIND "${text}" "${end}" to)
  if(to EQUAL -1)
    message(FATAL_ERROR "${README}: a \"<!-- checkout -->\" line without its \"<!-- /checkout -->\" line")
  endif()
  string(SUBSTRING "${text}" 0 ${to} part)
  string(FIND "${part}" "<!-- checkout -->" nested)
  if(NOT nested EQUAL -1)
    message(FATAL_ERROR "${README}: a \"<!-- checkout -->\" line inside a part already opened by one")
  endif()
  string(LENGTH "${end}" length)
  math(EXPR to "${to} + ${length}")
  string(SUBSTRING "${text}" ${to} -1 text)
endwhile()
string(APPEND page "${text}")
string(FIND "${page}" "<!-- /checkout -->" stray)
if(NOT stray EQUAL -1)
  message(FATAL_ERROR "${README}: a \"<!-- /checkout -->\" line without its \"<!-- checkout -->\" line")
endif()
# A part cut out between two blank lines leaves one.
string(REGEX REPLACE "\n\n\n+" "\n\n" page "${page}")
file(WRITE "${OUT}" "${page}")
