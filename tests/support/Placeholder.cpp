// Defines one global integer, zero from the start, and no behaviour.
int placeholder_support = 0;
