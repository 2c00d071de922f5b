// Defines one global integer with external linkage, set to zero.
int leanway_app_anchor = 0;
