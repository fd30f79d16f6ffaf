// queries layer
