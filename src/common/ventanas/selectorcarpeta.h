#pragma once
// La unidad y la carpeta donde se lee o se deja un archivo que va o viene del organismo (la
// transferencia de datos fijos, los disquetes): una lista con los medios extraíbles primero (memorias
// USB, disquetes), la carpeta del programa y la del usuario, y la carpeta elegida, que se puede
// cambiar con "...". Las mismas piezas para todos los diálogos que intercambian archivos.
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace rvx {

class SelectorCarpeta : public QWidget {
    Q_OBJECT
public:
    // nombreUnidad / nombreCarpeta: los objectName de la lista y de la carpeta ("drvDestino", "DirDestino").
    SelectorCarpeta(const char* nombreUnidad, const char* nombreCarpeta, int temaAyuda, QWidget* padre = nullptr);

    QString carpeta() const;
    void setCarpeta(const QString& carpeta);
    // Vuelve a mirar qué medios hay montados.
    void actualizarUnidades();

    QComboBox* unidades() const { return unidades_; }

private:
    void elegirUnidad(int indice);
    void examinar();

    QComboBox* unidades_;
    QLineEdit* carpeta_;
    QPushButton* examinar_;
    int temaAyuda_;
};

}  // namespace rvx
