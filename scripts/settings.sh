# Settings shared by the project's scripts. Override any of them from the environment.
: "${ZORV_TEST_SYSDBA_PASSWORD:=masterkey}"   # SYSDBA password of the local test server
: "${ZORV_BUILD_DIR:=build}"
: "${ZORV_FB_HOST:=127.0.0.1}"
: "${ZORV_FB_PORT:=3050}"
export ZORV_TEST_SYSDBA_PASSWORD ZORV_BUILD_DIR ZORV_FB_HOST ZORV_FB_PORT
