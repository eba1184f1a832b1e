# Read by cpack before it installs the project into its staging folder. The install rules see
# there a prefix inside that folder (or /usr with a DESTDIR, depending on the generator);
# the menu entry's Path= needs the package's own prefix, passed on in the environment.
set(ENV{KIVOLA_PACKAGING_PREFIX} "${CPACK_PACKAGING_INSTALL_PREFIX}")
