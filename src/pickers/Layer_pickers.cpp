// pickers layer
