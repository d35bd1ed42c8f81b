-- Impuestos de las formas de inscripción. Las formas toman el renglón n como el impuesto n, así que
-- los códigos van seguidos desde 1. El 2 es el que pide cantidad de empleados; el 8 no se ofrece al
-- inscribirse, sólo figura en las altas y bajas.
INSERT INTO Impuesto (nImpuesto, cDescImpu) VALUES
  (1, 'Ingresos Brutos'),
  (2, 'Fondo para la Salud Pública'),
  (3, 'Impuesto de Sellos'),
  (4, 'Impuesto a las Actividades Ley de Juegos'),
  (5, 'Tasa Retributiva de Servicios'),
  (6, 'Tasa Anual de Inspección'),
  (7, 'Impuesto a los Billetes de Lotería'),
  (8, 'Aporte Solidario');
