// reports layer
