// Unidad vacía: la biblioteca de ventanas compila aunque todavía no tenga diálogos.
