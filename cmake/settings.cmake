# Build-time settings of a release.
set(BRIXELLE_DOWNLOAD_HOST "download.brixelle.example" CACHE STRING
    "Host name of the default download address (http://<host>/homedir/)")

# Downloads larger than this are stopped: no library or module comes near it, and a server
# (or anyone on the plain-HTTP path) cannot fill the disk.
set(BRIXELLE_MAX_DOWNLOAD_BYTES 68719476736 CACHE STRING "Largest download in bytes (64 GiB)")
# A download from which no byte arrives for this long ends with a message.
set(BRIXELLE_DOWNLOAD_STALL_SECONDS 30 CACHE STRING "Seconds without data before a download fails")

# The minisign public key that every download must be signed with. The default is the
# development key, whose secret key lives with the test fixtures: anyone can sign with it.
set(BRIXELLE_DEVELOPMENT_KEY "RWRXi8LEfOpoZ3W8QCpwksUNs2AU+ssDseT8utOUSHuQ4kz5dr7pz6Um")
set(BRIXELLE_TRUSTED_KEY "${BRIXELLE_DEVELOPMENT_KEY}" CACHE STRING
    "minisign public key (base64 line) that downloads must be signed with")
if(BRIXELLE_TRUSTED_KEY STREQUAL BRIXELLE_DEVELOPMENT_KEY)
    message(WARNING
        "\n*** BRIXELLE_TRUSTED_KEY is the DEVELOPMENT key, whose secret key is public in tests/fixtures.\n"
        "*** Anyone can sign downloads for this build. A release build must set its own key:\n"
        "***   cmake -DBRIXELLE_TRUSTED_KEY=<minisign public key> -DBRIXELLE_DOWNLOAD_HOST=<host> ...\n")
endif()
