# Sourced by run.sh and test.sh: the compiler cache is shared by every clone on this machine.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
# The tests' precompiled header is hashed through the checksum the build writes next to it.
export CCACHE_PCH_EXTSUM=1
