# Writes the help's pages from its one source:
#   cmake -DSOURCE=help.txt -DOUTPUT=folder -P HelpPages.cmake
# "contents.html" for the contents and "topic-N.html" for topic N, each with
# links to the contents and to every topic.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${SOURCE} lines ENCODING UTF-8)

set(names "")      # contents, then topic numbers, in source order
set(current "")
foreach(line IN LISTS lines)
  if(line MATCHES "^#")
    continue()
  elseif(line MATCHES "^@contents (.+)$")
    set(current contents)
    set(title_contents "${CMAKE_MATCH_1}")
    set(body_contents "")
    list(APPEND names contents)
  elseif(line MATCHES "^@topic ([0-9]+) (.+)$")
    set(current ${CMAKE_MATCH_1})
    if(current IN_LIST names)
      message(FATAL_ERROR "help: topic ${current} twice")
    endif()
    set(title_${current} "${CMAKE_MATCH_2}")
    set(body_${current} "")
    list(APPEND names ${current})
  elseif(line MATCHES "^@")
    message(FATAL_ERROR "help: unknown line: ${line}")
  elseif(NOT current STREQUAL "")
    string(APPEND body_${current} "${line}\n")
  endif()
endforeach()
if(NOT "contents" IN_LIST names)
  message(FATAL_ERROR "help: no @contents page")
endif()

set(topics ${names})
list(REMOVE_ITEM topics contents)
set(links "")
foreach(topic IN LISTS topics)
  string(APPEND links "<li><a href=\"topic-${topic}.html\">${title_${topic}}</a></li>\n")
endforeach()

function(write_page file title body)
  file(WRITE ${OUTPUT}/${file} "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<title>${title}</title>
<style>
body { font-family: sans-serif; max-width: 46em; margin: 2em auto; line-height: 1.45; }
code { background: #eee; padding: 0 0.2em; }
nav { border-top: 1px solid #aaa; margin-top: 2em; padding-top: 0.5em; }
</style>
</head>
<body>
<h1>${title}</h1>
${body}${ARGN}</body>
</html>
")
endfunction()

write_page(contents.html "${title_contents}" "${body_contents}" "<ul>\n${links}</ul>\n")
foreach(topic IN LISTS topics)
  write_page(topic-${topic}.html "${title_${topic}}" "${body_${topic}}"
             "<nav><a href=\"contents.html\">Contents</a>\n<ul>\n${links}</ul></nav>\n")
endforeach()
