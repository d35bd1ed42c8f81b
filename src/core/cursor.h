#pragma once
// Puntero de espera para operaciones largas; no hace nada cuando no hay ventanas.
namespace rvx {
void cursorEspera();
void cursorNormal();
// Pone el puntero de espera y lo quita al salir del ámbito, por cualquier camino.
class CursorEspera {
public:
    CursorEspera() { cursorEspera(); }
    ~CursorEspera() { cursorNormal(); }
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};
}  // namespace rvx
