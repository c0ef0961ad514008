// A view that reaches up into the shell: the layers check must name this line.
#include "views/cards/Card.h"
#include "shell/CardPanel.h"
