// startup layer
