# Build-time settings of a release.
set(BRIXELLE_DOWNLOAD_HOST "download.brixelle.example" CACHE STRING
    "Host name of the default download address (http://<host>/homedir/)")
