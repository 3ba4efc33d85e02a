// SDL initialisation helpers.
