// Included by its layer.
