#pragma once
// Los diez renglones de actividades de la declaración: código, nombre, monto imponible, alícuota e
// impuesto, con su barra de desplazamiento. Muestra los renglones cargados, devuelve lo escrito y
// aplica las reglas de sus campos; los totales los calcula la ventana (avisada con "cambio").
#include <QList>
#include <QWidget>
#include <array>

#include "declaration/declaracion.h"

class QLabel;
class QLineEdit;
class QScrollBar;

namespace rvx {

class LineasDeclaracion : public QWidget {
    Q_OBJECT
public:
    explicit LineasDeclaracion(QWidget* padre = nullptr);

    void mostrar(const QList<declaracion::LineaActividad>& lineas);
    void limpiar();
    // Los renglones con lo que tienen escrito los campos.
    QList<declaracion::LineaActividad> lineas() const;

    // Reglas de entrada y salida de sus campos; salir devuelve false si la alícuota quedó señalada.
    bool esCampo(QWidget* w) const;
    void entrar(QWidget* campo);
    bool salir(QWidget* campo);

    QLineEdit* monto(int i) const { return monto_[std::size_t(i)]; }
    QLineEdit* alicuota(int i) const { return alicuota_[std::size_t(i)]; }
    QLabel* impuesto(int i) const { return impuesto_[std::size_t(i)]; }
    QScrollBar* barra() const { return vsb_; }

signals:
    void cambio();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mostrarImpuesto(int i);
    void ajustar();

    QWidget* visor_;
    QWidget* contenedor_;
    QScrollBar* vsb_;
    std::array<QLabel*, declaracion::kLineas> codigo_{};
    std::array<QLabel*, declaracion::kLineas> nombre_{};
    std::array<QLineEdit*, declaracion::kLineas> monto_{};
    std::array<QLineEdit*, declaracion::kLineas> alicuota_{};
    std::array<QLabel*, declaracion::kLineas> impuesto_{};
    QList<declaracion::LineaActividad> lineas_;
    bool limpiando_ = false;
};

}  // namespace rvx
